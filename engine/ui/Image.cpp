#include "engine/ui/Image.h"

#include <cmath>

#include "engine/math/Mathf.h"

void Image::SetFillAmount(float amount) {
    // NaN would poison every draw; it reads as empty.
    fillAmount_ = std::isnan(amount) ? 0.0f : Mathf::Clamp01(amount);
}

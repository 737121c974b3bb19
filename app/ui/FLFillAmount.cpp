/*
 * Sets the image's fill from the object's z angle every frame.
 */
#include "app/ui/FLFillAmount.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

// 90 degrees gives |0.25 - 0.5| = 0.25, and so does 270.
float FLFillAmount::FillFor(float zDegrees) { return std::fabs(zDegrees / 360.0f - 0.5f); }

void FLFillAmount::Update() {
    if (Image* image = GetComponent<Image>()) image->SetFillAmount(FillFor(transform()->localEulerAngles().z));
}

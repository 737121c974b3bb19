// The preferences file reader on any text. What it accepts is a flat object of stored kinds that writes
// back to a text it reads as the same values and writes again byte for byte; a refused text leaves the
// values alone.
#include <cstdint>
#include <string_view>

#include "FuzzCheck.h"
#include "engine/platform/detail/PrefsText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const nlohmann::json sentinel = {{"kept", 1}};
    nlohmann::json values = sentinel;
    if (!detail::ParsePrefsText(text, values)) {
        FUZZ_CHECK(values == sentinel);
        return 0;
    }
    FUZZ_CHECK(values.is_object());
    for (const auto& [key, value] : values.items())
        FUZZ_CHECK(value.is_string() || value.is_number_integer() || value.is_number_float());
    const std::string written = detail::PrefsText(values);
    nlohmann::json back;
    FUZZ_CHECK(detail::ParsePrefsText(written, back));
    FUZZ_CHECK(back == values);
    FUZZ_CHECK(detail::PrefsText(back) == written);
    return 0;
}

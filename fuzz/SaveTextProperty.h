#pragma once
// The property every save text reader keeps, whatever the text: a refusal names why and gives no record;
// an accepted record writes a well-formed UTF-8 text that reads back to a record writing the very same
// text, and keeps no more than the record keeps.
#include <string_view>

#include "FuzzCheck.h"
#include "engine/platform/Utf8.h"
#include "saves/SaveJson.h"

template <class Record, class Read>
const Record* CheckSaveText(std::string_view text, Read read) {
    static SaveReadResult<Record> result = SaveReadResult<Record>::Fail("");
    result = read(text);
    if (!result) {
        FUZZ_CHECK(!result.error.empty());
        return nullptr;
    }
    FUZZ_CHECK(result.error.empty());
    const std::string written = SaveJson::Write(*result.value);
    FUZZ_CHECK(Utf8::IsValid(written));
    const SaveReadResult<Record> back = read(written);
    FUZZ_CHECK(back);
    FUZZ_CHECK(SaveJson::Write(*back.value) == written);
    return &*result.value;
}

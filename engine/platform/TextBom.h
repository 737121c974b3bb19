#pragma once

// Whether UTF-8 text is written with the byte-order mark EF BB BF in front.
enum class TextBom {
    Without,
    With,
};

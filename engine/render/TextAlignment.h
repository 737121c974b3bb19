#pragma once

// How the lines of a multi-line text mesh line up with each other.
enum class TextAlignment { Left, Center, Right };

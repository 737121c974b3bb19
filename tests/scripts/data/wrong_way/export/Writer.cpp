#include "export/Writer.h"
#include "core/util/NbtWriter.h"
#include "blocks/logic/Logic.h"

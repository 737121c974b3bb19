#pragma once
#include <memory>
#include <ostream>
#include <string_view>

#include "core/util/NbtWriter.h"

/// The root compound of an NBT file.
class NbtFileWriter final : public NbtWriter {
public:
    NbtFileWriter(std::string_view name, std::ostream& stream) : NbtWriter(name, stream) {}
    NbtFileWriter(std::string_view name, std::unique_ptr<std::ostream> stream) : NbtWriter(name, std::move(stream)) {}
};

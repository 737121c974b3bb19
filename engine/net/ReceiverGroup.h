#pragma once
#include <cstdint>

// Who receives a raised event. All and MasterClient include the sender, through the server.
enum class ReceiverGroup : std::uint8_t { Others = 0, All = 1, MasterClient = 2 };

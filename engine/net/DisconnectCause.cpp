#include "engine/net/DisconnectCause.h"

std::string_view DisconnectCauseName(DisconnectCause cause) {
    switch (cause) {
    case DisconnectCause::None: return "None";
    case DisconnectCause::DisconnectByClientLogic: return "DisconnectByClientLogic";
    case DisconnectCause::Kicked: return "Kicked";
    case DisconnectCause::ExceptionOnConnect: return "ExceptionOnConnect";
    case DisconnectCause::ServerTimeout: return "ServerTimeout";
    case DisconnectCause::DisconnectByServerLogic: return "DisconnectByServerLogic";
    case DisconnectCause::InvalidFrame: return "InvalidFrame";
    case DisconnectCause::MessageRateExceeded: return "MessageRateExceeded";
    case DisconnectCause::IncomingQueueFull: return "IncomingQueueFull";
    case DisconnectCause::VersionRefused: return "VersionRefused";
    }
    return "Unknown";
}

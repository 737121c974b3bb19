#pragma once
#include <map>
#include <string>
#include <string_view>

class ExportFormat;

/// The formats of every writer class, keyed by lower-cased extension. Every writer class registers its
/// descriptor exactly once, before the first lookup answers; the counting writer stays out (no extension).
class ExportFormatRegistry {
public:
    /// Adds a format under its lower-cased extension; a format without one is left out. A second format
    /// with the same extension is a program error (std::logic_error).
    static void Register(const ExportFormat& format);
    /// The entry under the lower-cased name, which is an extension such as "stl"; nullptr when none.
    static const ExportFormat* FindByName(std::string_view name);
    /// The entry under the path's extension (leading dots removed, lower-cased); nullptr when none.
    static const ExportFormat* FindByPath(std::string_view path);
    static const std::map<std::string, const ExportFormat*>& Formats();

    /// Extension of the last path component from its last "." on (".txt"); empty when there is none.
    static std::string PathExtension(std::string_view path);
    /// `PathExtension` without leading dots, lower-cased ("txt").
    static std::string ExtensionKey(std::string_view path);
    static std::string ToLower(std::string_view text);
};

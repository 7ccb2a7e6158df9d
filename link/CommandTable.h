#pragma once

#include <cstdint>
#include <span>
#include <string_view>

// The processor protocol as a table: what the reference windows show. Each
// row is built from the constant or the class that the editor sends with, so
// a code cannot differ between the document and the wire.

struct CommandEntry {
    std::uint8_t code;
    std::string_view name;     // the CMD_ constant or the command class
    std::string_view payload;  // the bytes after the code, in wire order
    std::string_view reply;    // what the processor answers
};

struct ReplyEntry {
    std::uint8_t code;
    std::string_view name;     // the constant the reply dispatcher acts on
    std::string_view payload;  // what the editor reads from it
};

// Every command the editor sends, by code.
std::span<const CommandEntry> CommandTable();
// Every reply the editor acts on, by code.
std::span<const ReplyEntry> ReplyTable();

#pragma once

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

// The command and reply codes as written in link/Commands.h, read from the
// source itself, so that a code added there and not to the protocol table
// shows up.
struct HeaderConstant {
    std::string name;
    int code;
};

inline std::string CommandsHeaderText()
{
    std::ifstream in(ZAN_SOURCE_DIR "/link/Commands.h");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline std::vector<HeaderConstant> Matches(const std::string& text, const std::regex& pattern)
{
    std::vector<HeaderConstant> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern); it != std::sregex_iterator(); ++it)
        found.push_back({(*it)[1].str(), std::stoi((*it)[2].str(), nullptr, 16)});
    return found;
}

// Every CMD_ and RPL_ constant.
inline std::vector<HeaderConstant> HeaderConstants()
{
    static const std::regex pattern(R"(constexpr\s+std::uint8_t\s+((?:CMD|RPL)_\w+)\s*=\s*0x([0-9A-Fa-f]+))");
    return Matches(CommandsHeaderText(), pattern);
}

// Every command class with a fixed code.
inline std::vector<HeaderConstant> HeaderCommandClasses()
{
    static const std::regex pattern(
        R"(class\s+(CM_QDR_\w+)\s*:\s*public\s+LCmd\s*\{[^}]*?kCode\s*=\s*0x([0-9A-Fa-f]+))");
    return Matches(CommandsHeaderText(), pattern);
}

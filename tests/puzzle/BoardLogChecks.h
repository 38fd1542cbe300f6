#pragma once
// What the log of a board played at the default level may not hold: a word of the board, the answer
// checking's chatter, an error line that says neither what failed nor where. Each offending line is a
// failure of the test, with the line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Log.h"

namespace puzzle_test {

inline bool QuietAboutTheAnswers(const std::vector<engine::LogEntry>& entries, const std::vector<std::string>& words) {
    bool quiet = true;
    for (const auto& e : entries) {
        for (const std::string& word : words)
            if (e.message.find(word) != std::string::npos) {
                ADD_FAILURE() << "the log names the answer " << word << ": " << e.message;
                quiet = false;
            }
        for (const char* chatter : {"Wrong Ans", "proper", "word = ", "Index = ", "Correct Ans"})
            if (e.message.find(chatter) != std::string::npos) {
                ADD_FAILURE() << "the answer checking's chatter: " << e.message;
                quiet = false;
            }
        if ((e.type == engine::LogType::Error || e.type == engine::LogType::Exception) &&
            e.message.find(':') == std::string::npos) {
            ADD_FAILURE() << "an error line that says neither what nor where: " << e.message;
            quiet = false;
        }
    }
    return quiet;
}

}  // namespace puzzle_test

#pragma once
#include <stdexcept>
#include <string>

/// A fault in the game's data files. what() is one line: the file as the user named it, the path inside it and what
/// was expected, e.g. `data/levels.json: levels[3].enemies[1].rank: expected Rank1 … Rank14, got "Rank15"`.
/// The app prints it on stderr and exits with status 2.
class DataError : public std::runtime_error {
public:
    explicit DataError(const std::string& line) : std::runtime_error(line) {}
};

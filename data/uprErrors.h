#pragma once
// The exception the program raises for its own failures: a message in Russian
// that the application's error dialog shows as it stands.

#include <stdexcept>
#include <string>

class EZarnError : public std::runtime_error {
public:
    explicit EZarnError(const std::string& message) : std::runtime_error(message) {}
};

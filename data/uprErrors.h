#pragma once
// The exception the program raises for its own failures: a message in Russian
// that the application's error dialog shows as it stands.

#include <stdexcept>
#include <string>

class EZarnError : public std::runtime_error {
public:
    explicit EZarnError(const std::string& message) : std::runtime_error(message) {}
};

// The reason of a failed system call (an errno value) in Russian, for
// messages that name a file.
std::string SystemErrorText(int Errno);

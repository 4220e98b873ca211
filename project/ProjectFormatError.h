#pragma once
// The error raised when a project file cannot be read.
#include <stdexcept>

// A project file that cannot be read: damaged, truncated or not a project.
// The message says what is wrong in the user's terms.
class ProjectFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

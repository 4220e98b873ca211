#pragma once
// The lines a library file was written with, as the tests of the library files check them.
#include "platform/TextLines.h"
#include <QString>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

inline std::vector<std::string> Lines(const QString& path)
{
    platform::TextLines file;
    file.LoadFromFile(path);
    return file.Lines;
}

// The file holds `count` lines, and the line of each number in `expected`
// (counted from 0) reads as given there.
inline ::testing::AssertionResult HasLines(const QString& path, size_t count,
                                           const std::map<size_t, std::string>& expected)
{
    const std::vector<std::string> lines = Lines(path);
    if (lines.size() != count)
        return ::testing::AssertionFailure() << lines.size() << " lines, not " << count;
    ::testing::AssertionResult result = ::testing::AssertionSuccess();
    for (const auto& [number, line] : expected)
        if (lines[number] != line) {
            if (result)
                result = ::testing::AssertionFailure();
            result << "\nline " << number << ": \"" << lines[number] << "\", not \"" << line << "\"";
        }
    return result;
}

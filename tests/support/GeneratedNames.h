#pragma once
// Generated names of files as users give them: words of several scripts,
// combining marks, quotes, dots and spaces anywhere, several dots.
#include <QString>
#include <QStringList>
#include <ostream>
#include <rapidcheck.h>
#include <string>
#include <vector>

// A failing name is shown as the text it is.
inline void showValue(const QString& name, std::ostream& os)
{
    os << '"' << name.toStdString() << '"';
}

// A name of one to six pieces; never empty, never "." or "..", no "/".
inline rc::Gen<QString> GeneratedFileName()
{
    static const std::vector<std::string> pieces = {
        "Oma",  "Zaun",  " ",      ".",    "..",   "\"",       "'", "Gerda",   "v1.2", "80", "-",   "_", "~",
        "Łódź", "Ωmega", "Москва", "שלום", "عالم", "日本の絵", "😀", "e\u0301", "Ä",    "ß",  "(1)", "#", "Tante "};
    return rc::gen::exec([] {
        const int count = *rc::gen::inRange(1, 7);
        QString name;
        for (const std::string& piece :
             *rc::gen::container<std::vector<std::string>>(size_t(count), rc::gen::elementOf(pieces)))
            name += QString::fromStdString(piece);
        return name == "." || name == ".." ? QStringLiteral("Oma") + name : name;
    });
}

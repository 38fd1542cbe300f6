#pragma once
// A small fluent builder of the credits' rich text: bold titles, smaller category lines, names and blank
// lines. Every size tag it writes is closed, so categories and the text around them keep their sizes
// however many there are.
#include <string>

class Section {
public:
    std::string output;

    Section& AddTitle(const std::string& title);
    Section& AddCategory(const std::string& category);
    Section& AddName(const std::string& name);
    Section& BR();
    Section& Add(const std::string& custom);
    // Text at percent of the surrounding size, closed again after it.
    Section& AddSized(const std::string& text, int percent);
    const std::string& ToString() const { return output; }
};

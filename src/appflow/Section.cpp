#include "appflow/Section.h"

Section& Section::AddTitle(const std::string& title) {
    output += "<b>" + title + "</b><br>";
    return *this;
}

Section& Section::AddCategory(const std::string& category) {
    return AddSized(category, 60).BR();
}

Section& Section::AddName(const std::string& name) {
    output += name + "<br>";
    return *this;
}

Section& Section::BR() {
    output += "<br>";
    return *this;
}

Section& Section::Add(const std::string& custom) {
    output += custom;
    return *this;
}

Section& Section::AddSized(const std::string& text, int percent) {
    output += "<size=" + std::to_string(percent) + "%>" + text + "</size>";
    return *this;
}

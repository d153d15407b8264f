#pragma once
// A registry keyed by class attribute text: a plain table filled at start-up and read afterwards.
// operator[] inserts an empty entry when absent, so a later assignment replaces an earlier one.
// Registration runs before any connection is made; after it the table is only read.

#include "platform/zyncore/TString.h"

#include <map>

template <class V> class Registry : public std::map<TString, V> {
public:
    // The entry of the class, or null.
    const V* Find(const TString& classAttr) const {
        auto it = this->find(classAttr);
        return it == this->end() ? nullptr : &it->second;
    }
    bool Contains(const TString& classAttr) const { return this->count(classAttr) != 0; }
};

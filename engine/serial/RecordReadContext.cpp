/*
 * Enter calls save the path's length before extending it and Leave cuts back to it, so
 * "R.Lands[2]" returns to "R.Lands"; each Enter needs one matching Leave, innermost first.
 */
#include "engine/serial/RecordReadContext.h"

#include "engine/core/Log.h"

namespace tavrill {

void RecordReadContext::EnterMember(std::string_view name) {
    _marks.push_back(_path.size());
    _path += '.';
    _path += name;
}

void RecordReadContext::EnterIndex(std::size_t index) {
    _marks.push_back(_path.size());
    _path += '[' + std::to_string(index) + ']';
}

void RecordReadContext::Leave() {
    _path.resize(_marks.back());
    _marks.pop_back();
}

void RecordReadContext::KeptDefault(std::string_view expected) {
    ++_keptDefaults;
    Log::Warning("record ", _path, " is not ", expected, "; kept its default");
}

}  // namespace tavrill

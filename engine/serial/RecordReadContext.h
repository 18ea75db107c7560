#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tavrill {

// Where a record reader is ("UserRecord.Lands[2].Level"), for its log lines,
// and how many members it had to leave at their defaults.
class RecordReadContext {
public:
    explicit RecordReadContext(std::string_view recordName) : _path(recordName) {}

    void EnterMember(std::string_view name);
    void EnterIndex(std::size_t index);
    void Leave();
    // Logs that the member here was not `expected` and kept its default.
    void KeptDefault(std::string_view expected);
    int KeptDefaults() const { return _keptDefaults; }

private:
    std::string _path;
    std::vector<std::size_t> _marks;
    int _keptDefaults = 0;
};

}  // namespace tavrill

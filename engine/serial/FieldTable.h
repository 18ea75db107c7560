#pragma once
#include <string_view>
#include <tuple>

namespace tavrill {

// One serialised member of a record: its JSON name and the member it maps to.
template <class Owner, class Member>
struct FieldDef {
    std::string_view name;
    Member Owner::*member;
};

template <class Owner, class Member>
constexpr FieldDef<Owner, Member> Field(std::string_view name, Member Owner::*member) {
    return {name, member};
}

// A record declares its fields once, in the order they are written:
//
//   struct LandRecord {
//       int Id = 0;
//       bool Unlocked = false;
//       std::vector<float> Position;
//       static constexpr auto Fields() {
//           return std::tuple{Field("Id", &LandRecord::Id), Field("Unlocked", &LandRecord::Unlocked),
//                             Field("Position", &LandRecord::Position)};
//       }
//   };
//
// Member types: bool, integers, enums (as their number), float, double,
// std::string, other records, std::vector and std::map<std::string, ...> of
// any of these.
template <class T>
concept Record = requires {
    std::tuple_size<decltype(T::Fields())>::value;
};

}  // namespace tavrill

/*
 * Plain records for JSON bodies, each described by a static Fields() list that pairs a JSON key
 * with a member pointer. Request records put BaseDTO's list in front of their own with
 * std::tuple_cat, so salt, gameId and userId lead every request. Responses come in two families:
 * one built on BaseResponseDTO, the other on SetNicknameResponseDTO, which carries salt and gameId
 * back. A new member also needs an entry in Fields(), since that is where its key is given.
 */
#pragma once
#include <string>
#include <tuple>

#include "engine/serial/FieldTable.h"

namespace tavrill {

// The wire records of the in-house analytics service. Members are written in
// declaration order, the base record's first.

struct BaseDTO {
    std::string salt;
    std::string gameId;
    std::string userId;
    static constexpr auto Fields() {
        return std::tuple{Field("salt", &BaseDTO::salt), Field("gameId", &BaseDTO::gameId),
                          Field("userId", &BaseDTO::userId)};
    }
};

struct RegisterRequestDTO : BaseDTO {
    int version = 0;
    // NetworkController::Common() looks for a member of exactly this name at compile time and then
    // fills both it and version, so a request with abGroup must have version too.
    int abGroup = 0;
    int level = 0;
    std::string nickname;
    // Hides BaseDTO::Fields(), so the base list has to be joined by hand; without that call the
    // three shared keys would drop out of this record's list.
    static constexpr auto Fields() {
        using R = RegisterRequestDTO;
        return std::tuple_cat(BaseDTO::Fields(),
                              std::tuple{Field("version", &R::version), Field("abGroup", &R::abGroup),
                                         Field("level", &R::level), Field("nickname", &R::nickname)});
    }
};

struct TimeEventRequestDTO : BaseDTO {
    int version = 0;
    int abGroup = 0;
    static constexpr auto Fields() {
        using R = TimeEventRequestDTO;
        return std::tuple_cat(BaseDTO::Fields(),
                              std::tuple{Field("version", &R::version), Field("abGroup", &R::abGroup)});
    }
};

struct LevelEventRequestDTO : BaseDTO {
    int version = 0;
    int abGroup = 0;
    int level = 0;
    bool levelSuccess = false;
    static constexpr auto Fields() {
        using R = LevelEventRequestDTO;
        return std::tuple_cat(BaseDTO::Fields(),
                              std::tuple{Field("version", &R::version), Field("abGroup", &R::abGroup),
                                         Field("level", &R::level), Field("levelSuccess", &R::levelSuccess)});
    }
};

struct RewardedEventRequestDTO : BaseDTO {
    int version = 0;
    int abGroup = 0;
    double revenue = 0.0;
    static constexpr auto Fields() {
        using R = RewardedEventRequestDTO;
        return std::tuple_cat(
            BaseDTO::Fields(),
            std::tuple{Field("version", &R::version), Field("abGroup", &R::abGroup), Field("revenue", &R::revenue)});
    }
};

struct SetNicknameRequestDTO : BaseDTO {
    // With no abGroup member, this record gets just the three base fields from Common().
    std::string nickname;
    static constexpr auto Fields() {
        return std::tuple_cat(BaseDTO::Fields(), std::tuple{Field("nickname", &SetNicknameRequestDTO::nickname)});
    }
};

struct SetCountryRequestDTO : BaseDTO {
    std::string country;
    static constexpr auto Fields() {
        return std::tuple_cat(BaseDTO::Fields(), std::tuple{Field("country", &SetCountryRequestDTO::country)});
    }
};

struct BaseResponseDTO {
    // The false defaults matter: a default-constructed record is what a caller receives when the
    // request fails, so it has to read as "not successful".
    bool success = false;
    bool isUserRegistered = false;
    std::string userId;
    static constexpr auto Fields() {
        return std::tuple{Field("success", &BaseResponseDTO::success),
                          Field("isUserRegistered", &BaseResponseDTO::isUserRegistered),
                          Field("userId", &BaseResponseDTO::userId)};
    }
};

// These four add no fields and inherit Fields() unchanged. Being distinct types, they give each
// operation its own callback type.
struct RegisterResponseDTO : BaseResponseDTO {};
struct TimeEventResponseDTO : BaseResponseDTO {};
struct LevelEventResponseDTO : BaseResponseDTO {};
struct RewardedEventResponseDTO : BaseResponseDTO {};

// Not derived from BaseResponseDTO: there is no isUserRegistered here, and success comes last
// instead of first.
struct SetNicknameResponseDTO {
    std::string salt;
    std::string gameId;
    std::string userId;
    bool success = false;
    static constexpr auto Fields() {
        using R = SetNicknameResponseDTO;
        return std::tuple{Field("salt", &R::salt), Field("gameId", &R::gameId), Field("userId", &R::userId),
                          Field("success", &R::success)};
    }
};

// Lists five keys in the order salt, gameId, userId, success, country.
struct SetCountryResponseDTO : SetNicknameResponseDTO {
    std::string country;
    static constexpr auto Fields() {
        return std::tuple_cat(SetNicknameResponseDTO::Fields(),
                              std::tuple{Field("country", &SetCountryResponseDTO::country)});
    }
};

}  // namespace tavrill

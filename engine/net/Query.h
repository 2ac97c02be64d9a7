// What a find or a count asks of the service.
#pragma once

#include "engine/net/Value.h"

#include <optional>
#include <string>
#include <vector>

namespace eng::net {

enum class SortDirection { Ascending, Descending };

struct Condition {
    std::string field;
    Value value;
};

struct SortOrder {
    std::string field;
    SortDirection direction = SortDirection::Ascending;
};

/// Records of one class whose fields equal every condition, in the given order (records with
/// equal sort values keep the order in which they reached that value), `skip` records left out,
/// at most `limit` returned (none: the service's default).
struct FindQuery {
    std::string className;
    std::vector<Condition> equalTo;
    std::optional<SortOrder> order;
    std::optional<int> limit;
    int skip = 0;

    FindQuery() = default;
    explicit FindQuery(std::string className) : className(std::move(className)) {}
    FindQuery& whereEqualTo(std::string field, Value value) {
        equalTo.push_back({std::move(field), std::move(value)});
        return *this;
    }
    FindQuery& orderByAscending(std::string field) {
        order = SortOrder{std::move(field), SortDirection::Ascending};
        return *this;
    }
    FindQuery& orderByDescending(std::string field) {
        order = SortOrder{std::move(field), SortDirection::Descending};
        return *this;
    }
    FindQuery& setLimit(int n) {
        limit = n;
        return *this;
    }
    FindQuery& setSkip(int n) {
        skip = n;
        return *this;
    }
};

/// The number of records of one class whose `field` is greater than `greaterThan`.
struct CountQuery {
    std::string className;
    std::string field;
    Value greaterThan;
};

} // namespace eng::net

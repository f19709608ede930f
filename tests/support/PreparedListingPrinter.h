/*
 * Gives GoogleTest a printer for PreparedListing, so a failing expectation shows the row's id and
 * then each column as name=value.
 */
#pragma once

#include "store/PreparedListing.h"

#include <ostream>
#include <type_traits>

// Shows a row column by column where an expectation on it fails.
inline void PrintTo(const PreparedListing &row, std::ostream *out)
{
    *out << "row " << row.id;
    for (const PreparedListing::Column &column : PreparedListing::columns()) {
        *out << ' ' << column.name << '=';
        std::visit(
            [&](auto member) {
                // Only QString members are converted and quoted; every other member type must have
                // an ostream operator.
                if constexpr (std::is_same_v<std::decay_t<decltype(row.*member)>, QString>)
                    *out << '"' << (row.*member).toStdString() << '"';
                else
                    *out << row.*member;
            },
            column.member);
    }
}

#pragma once

// The value of auktionen.artliste: the five lists of the main window, and the rows of the
// listing editor's multi-user mode, which no list shows.
namespace ListKinds {

inline constexpr int Running = 0;
inline constexpr int Sold = 1;
inline constexpr int Unsold = 2;
inline constexpr int TransferList = 3;
inline constexpr int ArticleMaster = 4;
// The number of lists the main window shows.
inline constexpr int Count = 5;
// Written by the multi-user mode only; outside the main window's lists.
inline constexpr int MultiUser = 5;

// Whether the kind is one of the main window's five lists.
inline constexpr bool isListKind(int kind)
{
    return kind >= 0 && kind < Count;
}
// The lists of listings prepared here rather than downloaded.
inline constexpr bool isPrepared(int kind)
{
    return kind == TransferList || kind == ArticleMaster;
}

} // namespace ListKinds

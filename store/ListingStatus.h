#pragma once

// The value of auktionen.status for prepared listings (transfer list, article master). For
// downloaded listings the column holds the server's status as received.
namespace ListingStatus {

// Checked and ready: what the editor always saves; only such rows are uploaded.
inline constexpr int Ready = 0;
// Imported from a CSV file and not yet checked; Auktions-Check takes these up.
inline constexpr int Imported = 3;

} // namespace ListingStatus

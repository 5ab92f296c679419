#pragma once
// One debug-log line for every grant and cost of coins or a booster stock, written by the
// flow that decides it, beside its stored change:
//
//   ledger: Coins +100 level won (run 3)
//   ledger: Hind -1 hint used
//
// `key` is the stored key, `why` says what paid or cost; a "why" that names an occasion in
// brackets (a level run, a time-out, a video, a spin) pays once per occasion. The lines let
// a reader (the monkey, a person reading the log) account for every change of the store.
#include <string>
#include <string_view>

/// Writes "ledger: <key> <signed change> <why>".
void LogLedger(std::string_view key, int change, std::string_view why);

/// "<what> (<occasion> <n>)", the way occasions are written in ledger lines.
std::string LedgerOccasion(std::string_view what, std::string_view occasion, long long n);

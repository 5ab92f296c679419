#pragma once
// The scenario runner's {"op":"monkey"}: the monkey (monkey.h) plays from the live scene.
//
//   {"op":"monkey","seed":S,"seconds":T}   T seconds of play (default 120), seed S (default 1)
//   optional "maxBreaks": stop after this many breaks (default 20)
//
// answers {"ok":true,"steps":n,"seconds":t,"rescues":r,"videos":v,"ledgerLines":l,
// "levelsStarted":k,"breaks":[{"at":t,"step":n,"what":"…","where":"…"},…]}; a run with
// breaks still answers ok (the breaks are its finding).

namespace tov {
class SimSession;
}

/// Adds "monkey" to the session's ops.
void AddMonkeyOp(tov::SimSession& session);

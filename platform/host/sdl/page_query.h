#pragma once
// What the browser page (its tests, a developer at the console) can ask the running game:
// one JSON question in, one JSON answer out. Read-only: it never moves the game on or feeds
// it input, so what a test does to the game goes through the browser's own mouse and touch.
// Points are in the canvas's CSS pixels, origin top left, as the page's events count them.
//
//   {"op":"state"}   → {"ok":true,"scene":"GamePlay","paused":false,"frames":120,
//                       "screen":[720,1280],"canvas":[450,800],"picture":[0,0,450,800],
//                       "safeArea":[0,47,450,719]}
//       picture: where the game's picture lies on the canvas; safeArea: the part of it the
//       interface keeps its buttons in (rectangles are [left, top, width, height])
//   {"op":"find","name":"Apple"}                → {"ok":true,"paths":["Level/Apple[0]",…]}
//   {"op":"inspect","object":"Level"}           → the scenario runner's object description
//   {"op":"inspect","component":"GameManager"}  → {"ok":true,"type","path","enabled","fields"}
//   {"op":"point","object":"Level/Apple[0]"}    → {"ok":true,"at":[x,y],"hit":"Level/Apple[0]"}
//       where a finger would touch it (a UI object's centre, else its position through the
//       main camera), and what a camera ray there hits first (null for nothing, or UI);
//       a UI object's answer also has its "rect" on the canvas
//   {"op":"project","world":[0,0,1.5]}          → {"ok":true,"at":[x,y]}
//   {"op":"prefs"}                               → {"ok":true,"prefs":{"Coins":{"int":100},…}}
//
// Failures answer {"ok":false,"error":"…"}. In the browser build the page calls
//   Module.ccall('tovarin_query', 'string', ['string'], [JSON.stringify(question)])
#include <nlohmann/json.hpp>

namespace tov {

class WindowHost;

using PageJson = nlohmann::ordered_json;

/// Answers one question about the game in `host`. Never throws.
PageJson AnswerPageQuery(WindowHost& host, const nlohmann::json& question);

/// Makes `host` the one the exported tovarin_query asks (null: none).
void SetQueriedHost(WindowHost* host);

}  // namespace tov

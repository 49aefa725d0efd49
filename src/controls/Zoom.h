#pragma once
// The whole factors the panel's controls draw at. A control at zoom k takes k times its
// place and size and draws its segments, dots and pictures at that size (times the
// screen's device pixel ratio), never by scaling up its 1x pixels.

namespace zarumina {

// The largest factor a control draws at: the user's zoom goes to 4, a full-screen panel
// on a large screen further.
inline constexpr int kMaxZoom = 8;

}  // namespace zarumina

#pragma once
// A 1280 x 720 interface with a Recorder ("Rec") and two buttons, in
// interface pixels (origin bottom-left):
//   Tap   100..200 x 100..200   on_click says "tap"
//   Hold  300..400 x 100..200   on_press says "down", on_release "up"
// The text ends inside the canvas's children, so a test can append more
// children at the same indentation (six spaces, then "- name: ...").
#include <string>

namespace rh_test {

inline const std::string kTapHoldScene = R"(
objects:
  - name: Rec
    components: [{type: Recorder}]
  - name: Canvas
    components: [{type: Canvas}]
    children:
      - name: Tap
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [100, 100], offset_max: [200, 200]}
          - type: Button
            on_click: [{target: Rec, component: Recorder, op: Say, arg: tap}]
      - name: Hold
        components:
          - {type: UiRect, anchor_min: [0, 0], anchor_max: [0, 0], offset_min: [300, 100], offset_max: [400, 200]}
          - type: Button
            on_press: [{target: Rec, component: Recorder, op: Say, arg: down}]
            on_release: [{target: Rec, component: Recorder, op: Say, arg: up}]
)";

}  // namespace rh_test

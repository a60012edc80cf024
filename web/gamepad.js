// A gamepad of the browser's standard layout as keys of the keyboard: the d-pad's left and the
// left shoulder are the key 4, its right and the right shoulder the key 6 (the game turns the
// maze with them), A is Y and B is N (the replay question), X and Y are any key (a space),
// Start and Back (Select) the Pause key. Each press and release reaches the program by the
// on-screen keys' road (page.js's z1o0Keys), so the program sees the keyboard's codes. The
// pads are read once a frame while one is connected, and not at all otherwise.
"use strict";

(function () {
  if (typeof navigator.getGamepads !== "function" || window.z1o0Keys === undefined) return;
  const keys = window.z1o0Keys;
  const key4 = { key: "4", code: "Digit4" };
  const key6 = { key: "6", code: "Digit6" };
  const space = { key: " ", code: "Space" };
  const pause = { key: "Pause", code: "Pause" };
  // The standard layout's button numbers.
  const buttonKeys = new Map([
    [14, key4], [4, key4],  // d-pad left, left shoulder
    [15, key6], [5, key6],  // d-pad right, right shoulder
    [0, { key: "y", code: "KeyY" }],  // A
    [1, { key: "n", code: "KeyN" }],  // B
    [2, space], [3, space],  // X, Y
    [8, pause], [9, pause],  // Back (Select), Start
  ]);

  // What the tests read: whether the pads are being read, and how many frames read them.
  const state = { polling: false, frames: 0, pads: 0 };
  if (window.z1o0Page) window.z1o0Page.gamepad = state;

  // Per pad (by its index) and button: whether it is down, and whether its press reached the
  // program (so that its release does too).
  const held = new Map();
  let frame = null;

  function heldOf(index) {
    let buttons = held.get(index);
    if (buttons === undefined) {
      buttons = new Map();
      held.set(index, buttons);
    }
    return buttons;
  }

  function release(buttons, number) {
    const press = buttons.get(number);
    buttons.delete(number);
    if (press !== undefined && press.reached) keys.up(buttonKeys.get(number));
  }

  function releaseAll(index) {
    const buttons = held.get(index);
    if (buttons === undefined) return;
    for (const number of Array.from(buttons.keys())) release(buttons, number);
    held.delete(index);
  }

  function pressed(button) {
    return typeof button === "object" ? button.pressed : button > 0.5;
  }

  function read() {
    frame = null;
    ++state.frames;
    let connected = 0;
    const seen = new Set();
    for (const pad of navigator.getGamepads()) {
      if (!pad || !pad.connected) continue;
      ++connected;
      if (pad.mapping !== "standard") continue;
      seen.add(pad.index);
      const buttons = heldOf(pad.index);
      for (const [number, k] of buttonKeys) {
        const button = pad.buttons[number];
        const down = button !== undefined && pressed(button);
        if (down && !buttons.has(number)) {
          buttons.set(number, { reached: keys.down(k) });
        } else if (!down && buttons.has(number)) {
          release(buttons, number);
        }
      }
    }
    for (const index of Array.from(held.keys())) {
      if (!seen.has(index)) releaseAll(index);
    }
    state.pads = connected;
    state.polling = connected > 0;
    if (state.polling) frame = requestAnimationFrame(read);
  }

  function poll() {
    if (frame === null) frame = requestAnimationFrame(read);
    state.polling = true;
  }

  window.addEventListener("gamepadconnected", poll);
  // The last frame finds the pad gone, lets its buttons go and stops reading.
  window.addEventListener("gamepaddisconnected", poll);
  // A pad connected before the page loaded is told by an event once it is used; one already
  // known is read from the start.
  if (Array.from(navigator.getGamepads()).some((pad) => pad && pad.connected)) poll();
})();

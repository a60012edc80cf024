// What the page's browser tests share: the checks and their count, waiting on the page, and
// comparing the canvas with a reference picture.
"use strict";

// Each check prints "ok NAME" or "FAIL NAME: why"; summary() prints the count and tells
// whether all passed.
function makeChecks() {
  let passed = 0;
  let failed = 0;
  return {
    check(name, ok, why) {
      if (ok) {
        ++passed;
        console.log("ok " + name);
      } else {
        ++failed;
        console.log("FAIL " + name + ": " + why);
      }
    },
    summary() {
      console.log(passed + " passed, " + failed + " failed");
      return failed === 0;
    },
  };
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Waits until `probe` (run in the page) answers a true value, or `ms` pass; its last answer.
async function waitFor(page, probe, ms, arg) {
  const end = Date.now() + ms;
  for (;;) {
    const value = await page.evaluate(probe, arg);
    if (value || Date.now() > end) return value;
    await sleep(20);
  }
}

// Run in the page: how many pixels of the canvas differ from the PNG (as base64), or a reason
// they cannot be compared. The canvas holds the program's picture at its own size, whatever
// the page's scale.
function comparePicture(png) {
  return new Promise((resolve) => {
    const canvas = document.getElementById("screen");
    const shown = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const image = new Image();
    image.onload = () => {
      if (image.width !== canvas.width || image.height !== canvas.height) {
        resolve({ error: "canvas " + canvas.width + "x" + canvas.height + ", picture " + image.width + "x" + image.height });
        return;
      }
      const c = document.createElement("canvas");
      c.width = image.width;
      c.height = image.height;
      const cc = c.getContext("2d");
      cc.drawImage(image, 0, 0);
      const want = cc.getImageData(0, 0, c.width, c.height).data;
      let differ = 0;
      let first = -1;
      for (let i = 0; i < want.length; i += 4) {
        if (want[i] !== shown[i] || want[i + 1] !== shown[i + 1] || want[i + 2] !== shown[i + 2]) {
          if (first < 0) first = i / 4;
          ++differ;
        }
      }
      resolve({ differ: differ, first: first < 0 ? null : [first % c.width, Math.floor(first / c.width)] });
    };
    image.onerror = () => resolve({ error: "the reference picture does not load" });
    image.src = "data:image/png;base64," + png;
  });
}

// Waits until the canvas shows the picture of the PNG file's bytes, or `ms` pass.
async function awaitPicture(page, png, ms) {
  const base64 = png.toString("base64");
  const end = Date.now() + ms;
  for (;;) {
    let result;
    try {
      result = await page.evaluate(comparePicture, base64);
    } catch (e) {
      // A navigation under way: the page's context is gone for a moment.
      result = { error: String(e && e.message ? e.message : e) };
    }
    if (result.differ === 0 || Date.now() > end) return result;
    await sleep(50);
  }
}

function describe(result) {
  if (result.error) return result.error;
  return result.differ + " pixels differ, the first at " + JSON.stringify(result.first);
}

module.exports = { makeChecks, sleep, waitFor, comparePicture, awaitPicture, describe };

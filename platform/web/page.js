// The page's side of the browser host: the canvas, sized and placed as the program says,
// the key, pointer, clipboard and focus events handed to the program as they come, the
// waits that give the browser its event loop back, and the square wave of the speaker;
// the strip of PC keys and the text input that brings up a phone's keyboard; the screen's
// text and the live region that says what changed, for a screen reader; the icon and the
// manifest in the head. What a key means, when to draw, how large the picture is, what is
// selected, what is said and when a tone plays is decided in the program (WebHost.cpp);
// nothing here knows a key or a scale.
mergeInto(LibraryManager.library, {
  $Page: {
    canvas: null,
    context: null,
    picture: null,  // the program's picture at its own size, drawn onto a larger canvas:
                    // made when first needed
    pictureContext: null,
    line: null,
    hint: '',
    codeBuffer: 0,  // the key's code, handed to the program
    nameBuffer: 0,  // and its name (KeyboardEvent.key)
    code: null,     // what they hold
    name: null,
    strip: null,    // the strip of PC keys, shown on a touch screen or when asked for:
    stripBuilt: false, // its buttons made when it first shows
    typing: null,   // the text input that a phone's keyboard types into
    rows: [],       // the screen's text, a line each, for assistive technology
    text: null,     // the element that holds them
    said: null,     // the polite live region
    saidText: '',   // what it holds
    saidTexts: [],  // what it said, for the test hook
    sleeper: null,  // the wait going on: its wakeUp and timer
    channel: null,  // for waits shorter than setTimeout's 4 ms
    timers: 0,      // the wakes in a row that came from a timer
    inTimer: false, // a timer's tick is running
    wakes: 0,       // waits ended and blink ticks, for the test hook
    blinkTimer: 0,  // the blink timer set, 0 when none
    firstDrawMs: 0, // when the first picture and the last went onto the canvas
    lastDrawMs: 0,
    sound: false,   // the program plays sound: start the audio at the first gesture
    audio: null,
    gain: null,
    oscillator: null,
    // Tone changes since the test hook last took them, the last 4096: hz, the page's time
    // and the audio time each, in a ring.
    toneLog: null,  // made at init: the library's objects are written into the script
    toneFirst: 0,
    toneCount: 0,
    toneLevel: 0.15,
    level: 0,       // the gain's level as set last on the audio timeline
    shown: null,    // the byte offsets of the program's record of what it shows, by name
    space: null,    // the space last handed to the program for the picture
    pixels: null,   // an ImageData over the program's pixels in wasm memory

    init: function() {
      Page.canvas = document.getElementById('screen');
      // Desynchronized: the browser shows what is drawn without waiting for the page's
      // next frame, so that a blinking cursor costs no frame of the whole page.
      Page.context = Page.canvas.getContext('2d', {alpha: false, desynchronized: true});
      Page.line = document.getElementById('hint');
      Page.hint = Page.line.textContent;
      Page.codeBuffer = _malloc(64);
      Page.nameBuffer = _malloc(64);
      Page.channel = new MessageChannel();
      Page.channel.port1.onmessage = Page.tick;
      Page.strip = document.getElementById('strip');
      Page.typing = document.getElementById('typing');
      Page.said = document.getElementById('said');
      Page.text = document.getElementById('text');
      Page.toneLog = new Float64Array(3 * 4096);
      window.addEventListener('keydown', Page.keyDown, true);
      window.addEventListener('keyup', Page.keyUp, true);
      window.addEventListener('blur', function() { _PageBlur(); });
      window.addEventListener('resize', Page.fit);
      if (window.visualViewport) window.visualViewport.addEventListener('resize', Page.fit);
      Page.canvas.addEventListener('mousedown', function(event) {
        Page.canvas.focus();
        Page.gesture();
        _PageClick();
        event.preventDefault();
      });
      Page.pointerEvents();
      document.addEventListener('copy', Page.copy);
      document.addEventListener('paste', Page.paste);
      Page.typing.addEventListener('input', function(event) {
        if (!event.isComposing) Page.typed();
      });
      Page.typing.addEventListener('compositionend', Page.typed);
      document.getElementById('keys').addEventListener('click', function() {
        _PageSwitchStrip();
        Page.canvas.focus();
      });
      window.addEventListener('pointerdown', function(event) {
        if (event.pointerType === 'touch') _PageTouched();
      }, true);
      window.daltrove = Page.hook();
      // A touch screen shows the strip, which needs the page's layout at once.
      if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) _PageTouched();
    },

    // After the first picture, in the same task: the focus on the canvas and the page's
    // layout read for the space (the canvas is placed before the browser first paints it),
    // and the icons and manifest. Both need the page's layout, which the first picture
    // does not wait for.
    drawn: function() {
      Page.canvas.focus();
      Page.fit();
      Page.head();
    },

    // The favicon and the manifest, as the program gives them: data URLs, so that the
    // page stays one file.
    head: function() {
      var link = function(rel, href, sizes) {
        var element = document.createElement('link');
        element.rel = rel;
        element.href = href;
        if (sizes) element.sizes = sizes;
        document.head.appendChild(element);
      };
      var empty = document.querySelector('link[rel="icon"]');
      if (empty) empty.remove();
      [16, 32, 48].forEach(function(size) {
        link('icon', UTF8ToString(_PageIconUrl(size)), size + 'x' + size);
      });
      link('apple-touch-icon', UTF8ToString(_PageIconUrl(256)));
      var address = window.location.href.split('#')[0];
      var size = lengthBytesUTF8(address) + 1;
      var at = _malloc(size);
      stringToUTF8(address, at, size);
      link('manifest', UTF8ToString(_PageManifestUrl(at)));
      _free(at);
    },

    // A button for each of the program's strip keys, named as the key is, and one that
    // brings up the phone's own keyboard. A press keeps the focus where it is, so that the
    // phone's keyboard stays up.
    buildStrip: function() {
      if (Page.stripBuilt) return;
      Page.stripBuilt = true;
      var keep = function(event) { event.preventDefault(); };
      var add = function(name, face, press) {
        var button = document.createElement('button');
        button.type = 'button';
        button.textContent = face;
        if (face !== name) button.setAttribute('aria-label', name);
        button.addEventListener('mousedown', keep);
        button.addEventListener('click', function() {
          Page.gesture();
          press();
        });
        Page.strip.appendChild(button);
      };
      for (var i = 0, name; (name = _PageStripKeyName(i)) !== 0; i++) {
        add(UTF8ToString(name), UTF8ToString(_PageStripKeyFace(i)),
            _PageStripKey.bind(null, i));
      }
      add('Keyboard', '\u2328', function() { Page.typing.focus(); });
    },

    // What a phone's keyboard typed into the input goes to the program a character at a
    // time; the input keeps nothing.
    typed: function() {
      var text = Page.typing.value;
      Page.typing.value = '';
      Page.gesture();
      Array.from(text).forEach(function(ch) { _PageTyped(ch.codePointAt(0)); });
    },

    // The mouse (or a pen) drags a selection over the canvas; a double-click or a double
    // tap selects a word.
    pointerEvents: function() {
      var canvas = Page.canvas;
      var send = function(act, event) {
        var box = canvas.getBoundingClientRect();
        _PagePointer(act, event.clientX - box.left, event.clientY - box.top,
                     event.ctrlKey ? 1 : 0);
      };
      canvas.addEventListener('pointerdown', function(event) {
        if (event.button !== 0 || event.pointerType === 'touch') return;
        canvas.setPointerCapture(event.pointerId);
        send(0, event);
      });
      canvas.addEventListener('pointermove', function(event) {
        if ((event.buttons & 1) && event.pointerType !== 'touch') send(1, event);
      });
      canvas.addEventListener('pointerup', function(event) { send(2, event); });
      canvas.addEventListener('dblclick', function(event) { send(3, event); });
    },

    // The screen's selection, unless text of the page itself is selected.
    copy: function(event) {
      var text = UTF8ToString(_PageSelectedText());
      var selected = window.getSelection && !window.getSelection().isCollapsed;
      if (!text || selected) return;
      event.clipboardData.setData('text/plain', text);
      event.preventDefault();
    },

    paste: function(event) {
      var text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      event.preventDefault();
      if (!text) return;
      Page.gesture();
      var size = lengthBytesUTF8(text) + 1;
      var at = _malloc(size);
      stringToUTF8(text, at, size);
      _PagePaste(at);
      _free(at);
    },

    // The space for the picture: the visible part of the window (less a phone's keyboard)
    // less a margin, the line under it and the strip; the program places the canvas in it
    // (page_place).
    fit: function() {
      var view = window.visualViewport;
      var width = view ? view.width * view.scale : window.innerWidth;
      var height = view ? view.height * view.scale : window.innerHeight;
      // Below the canvas: the line and its margins, and the strip; never less than the 64
      // pixels a desktop's page keeps.
      var line = document.getElementById('line');
      var below = line.offsetHeight + 28 + (Page.strip.hidden ? 0 : Page.strip.offsetHeight + 8);
      Page.space = {width: width - 16, height: height - Math.max(64, below),
                    ratio: window.devicePixelRatio || 1};
      _PageResize(Page.space.width, Page.space.height, Page.space.ratio);
    },

    // The picture onto the canvas, at the canvas's size, nearest pixel.
    present: function() {
      Page.context.imageSmoothingEnabled = false;
      Page.context.drawImage(Page.picture, 0, 0, Page.canvas.width, Page.canvas.height);
    },

    // The key's code and name into the buffers the program reads them from; a key that
    // comes again (repeats, its release) finds them there.
    names: function(event) {
      if (event.code !== Page.code) {
        Page.code = event.code;
        stringToUTF8(event.code, Page.codeBuffer, 64);
      }
      if (event.key !== Page.name) {
        Page.name = event.key;
        stringToUTF8(event.key, Page.nameBuffer, 64);
      }
    },

    lock: function(event, name) {
      return event.getModifierState(name) ? 1 : 0;
    },

    keyDown: function(event) {
      Page.gesture();
      Page.names(event);
      // The character the key types, when its name is one.
      var key = event.key;
      var first = key.codePointAt(0) || 0;
      var text = key.length === (first > 0xFFFF ? 2 : 1) ? first : 0;
      var composing = event.isComposing || key === 'Dead' || key === 'Process';
      if (_PageKeyDown(Page.codeBuffer, Page.nameBuffer, text, Page.lock(event, 'CapsLock'),
                       Page.lock(event, 'NumLock'), Page.lock(event, 'ScrollLock'),
                       Page.lock(event, 'AltGraph'), composing ? 1 : 0, event.metaKey ? 1 : 0,
                       event.repeat ? 1 : 0)) {
        event.preventDefault();
      }
    },

    keyUp: function(event) {
      Page.names(event);
      if (_PageKeyUp(Page.codeBuffer, Page.nameBuffer, Page.lock(event, 'CapsLock'),
                     Page.lock(event, 'NumLock'), Page.lock(event, 'ScrollLock'),
                     event.metaKey ? 1 : 0)) {
        event.preventDefault();
      }
    },

    // Browsers start audio only after a key or a click.
    gesture: function() {
      if (!Page.sound) return;
      if (!Page.audio) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) return;
        Page.audio = new Context();
        Page.gain = Page.audio.createGain();
        Page.gain.gain.value = 0;
        Page.gain.connect(Page.audio.destination);
        Page.oscillator = Page.audio.createOscillator();
        Page.oscillator.type = 'square';
        Page.oscillator.connect(Page.gain);
        Page.oscillator.start();
      }
      if (Page.audio.state === 'suspended') Page.audio.resume();
    },

    // Waits: setTimeout, rounded up to whole milliseconds; but for a wait under 2 ms, which
    // a timer overruns by as much again (the steps of a sound effect), and one under 4 ms
    // after a run of timers, which the browser would stretch to 4 ms, messages, which it
    // does not clamp, each a task of its own until the moment has come.
    tick: function() {
      var sleeper = Page.sleeper;
      if (!sleeper) return;
      var left = sleeper.deadline - performance.now();
      if (left <= 0) {
        Page.finish();
      } else if (left >= 4 || (left >= 2 && Page.timers < 3)) {
        sleeper.timer = setTimeout(Page.timed, Math.ceil(left));
      } else {
        Page.channel.port2.postMessage(0);
      }
    },

    // A timer's tick, counted: the browser clamps timers set by a run of five.
    timed: function() {
      Page.inTimer = true;
      Page.tick();
      Page.inTimer = false;
    },

    // The blink timer's tick: the host draws the phase now (and sets the next) with the
    // program left asleep.
    blink: function() {
      Page.blinkTimer = 0;
      Page.wakes++;
      _PageBlink();
    },

    finish: function() {
      var sleeper = Page.sleeper;
      if (!sleeper) return;
      Page.sleeper = null;
      clearTimeout(sleeper.timer);
      Page.wakes++;
      Page.timers = Page.inTimer ? Page.timers + 1 : 0;
      sleeper.wakeUp();
    },

    // The program's record of what it shows, read by the names in its own table: a name
    // the table lacks is an error, never another field's value.
    shownFields: function() {
      if (!Page.shown) {
        Page.shown = {};
        for (var i = 0, name; (name = _PageShownFieldName(i)) !== 0; i++) {
          Page.shown[UTF8ToString(name)] = _PageShownFieldOffset(i);
        }
      }
      return Page.shown;
    },

    shownField: function(record, name) {
      var offset = Page.shownFields()[name];
      if (offset === undefined) throw new Error('the program shows no field ' + name);
      return HEAP32[(record + offset) >> 2];
    },

    // The page's view of the program, for tests: the frame drawn last and how it was drawn.
    hook: function() {
      return {
        state: function() { return Page.state; },
        waitingForKey: function() { return _PageWaitingForKey() !== 0; },
        wakes: function() { return Page.wakes; },
        drawTimes: function() { return {first: Page.firstDrawMs, last: Page.lastDrawMs}; },
        tones: function() { return Page.takeTones(); },
        audioState: function() { return Page.audio ? Page.audio.state : 'none'; },
        space: function() { return Page.space; },
        said: function() { return Page.saidTexts.slice(); },
        text: function() { return Page.rows.map(function(row) { return row.textContent; }); },
        strip: function() { return !Page.strip.hidden; },
        frame: function() {
          var record = _PageShown();
          var field = function(name) { return Page.shownField(record, name); };
          if (!record || !field('cells')) return null;
          var at = field('cells'), columns = field('columns'), rows = field('rows');
          return {
            columns: columns, rows: rows, mode: field('mode'),
            cursorVisible: field('cursorVisible') !== 0,
            cursorColumn: field('cursorColumn'), cursorRow: field('cursorRow'),
            cursorStart: field('cursorStart'), cursorEnd: field('cursorEnd'),
            phaseText: field('phaseText') !== 0, phaseCursor: field('phaseCursor') !== 0,
            draws: field('draws'),
            cells: Array.from(HEAPU8.subarray(at, at + 2 * columns * rows)),
          };
        },
      };
    },
    takeTones: function() {
      var taken = [];
      for (var i = 0; i < Page.toneCount; i++) {
        var at = 3 * ((Page.toneFirst + i) % 4096);
        taken.push({hz: Page.toneLog[at], atMs: Page.toneLog[at + 1],
                    audioUs: Page.toneLog[at + 2]});
      }
      Page.toneFirst = Page.toneCount = 0;
      return taken;
    },

    // The screen's text, row by row, for the test hook: hidden rows as empty.
    row: function(i) {
      while (Page.rows.length <= i) {
        var row = Page.text.appendChild(document.createElement('div'));
        row.hidden = true;
        Page.rows.push(row);
      }
      return Page.rows[i];
    },
    state: 'starting',
  },

  page_start__deps: ['$Page', 'malloc', 'free'],
  page_start: function() {
    Page.init();
  },

  page_address: function(fragment, text, size) {
    stringToUTF8(fragment ? window.location.hash : window.location.search, text, size);
  },

  page_wait__deps: ['$Page'],
  page_wait: function(ms) {
    return Asyncify.handleSleep(function(wakeUp) {
      Page.sleeper = {wakeUp: wakeUp, deadline: performance.now() + ms, timer: 0};
      if (ms >= 0) Page.tick();
    });
  },

  // The host's next blink change in ms, none when ms < 0, on the page's own timer.
  page_blink__deps: ['$Page'],
  page_blink: function(ms) {
    clearTimeout(Page.blinkTimer);
    Page.blinkTimer = ms < 0 ? 0 : setTimeout(Page.blink, Math.ceil(ms));
  },

  // Called from the program: the wake-up comes after it has returned to the page.
  page_wake__deps: ['$Page'],
  page_wake: function() {
    queueMicrotask(Page.finish);
  },

  // The picture's changed rectangles (x, y, w, h ints at rects) from the pixels in wasm
  // memory, read in place. A canvas of the picture's size takes them straight; a larger
  // one takes them through the picture, all put there first: a put after a draw from it
  // would copy the whole picture each time.
  page_draw__deps: ['$Page'],
  page_draw: function(rgba, width, height, rects, count) {
    var direct = Page.canvas.width === width && Page.canvas.height === height;
    if (!direct && !Page.picture) {
      Page.picture = document.createElement('canvas');
      Page.picture.width = Page.picture.height = 0;
      Page.pictureContext = Page.picture.getContext('2d', {alpha: false});
    }
    var resized = !direct && (Page.picture.width !== width || Page.picture.height !== height);
    if (resized) {
      Page.picture.width = width;
      Page.picture.height = height;
    }
    // The view of the pixels is kept while they stay where they are.
    var pixels = Page.pixels;
    if (!pixels || pixels.width !== width || pixels.height !== height ||
        pixels.data.buffer !== HEAPU8.buffer || pixels.data.byteOffset !== rgba) {
      pixels = Page.pixels = new ImageData(
          new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
    }
    var across = Page.canvas.width / width;
    var down = Page.canvas.height / height;
    var whole = !direct && (resized || across !== Math.floor(across) || down !== Math.floor(down));
    var target = direct ? Page.context : Page.pictureContext;
    var at = rects >> 2;
    for (var i = 0; i < 4 * count; i += 4) {
      target.putImageData(pixels, 0, 0, HEAP32[at + i], HEAP32[at + i + 1], HEAP32[at + i + 2],
                          HEAP32[at + i + 3]);
    }
    if (whole) {
      Page.present();
    } else if (!direct) {
      Page.context.imageSmoothingEnabled = false;
      for (var i = 0; i < 4 * count; i += 4) {
        var x = HEAP32[at + i], y = HEAP32[at + i + 1], w = HEAP32[at + i + 2];
        var h = HEAP32[at + i + 3];
        Page.context.drawImage(Page.picture, x, y, w, h, x * across, y * down, w * across,
                               h * down);
      }
    }
    Page.lastDrawMs = performance.now();
    if (Page.state === 'starting') {
      Page.state = 'running';
      Page.firstDrawMs = Page.lastDrawMs;
      queueMicrotask(Page.drawn);
    }
  },

  // The canvas's own pixels, its size on the page in CSS pixels, and whether the browser
  // smooths it there or keeps every pixel sharp.
  page_place__deps: ['$Page'],
  page_place: function(canvasWidth, canvasHeight, cssWidth, cssHeight, smooth) {
    // A new size clears the canvas; the program draws the whole picture again.
    if (Page.canvas.width !== canvasWidth || Page.canvas.height !== canvasHeight) {
      Page.canvas.width = canvasWidth;
      Page.canvas.height = canvasHeight;
    }
    Page.canvas.style.width = cssWidth + 'px';
    Page.canvas.style.height = cssHeight + 'px';
    Page.canvas.style.imageRendering = smooth ? 'auto' : 'pixelated';
  },

  page_strip__deps: ['$Page'],
  page_strip: function(shown) {
    if (shown) Page.buildStrip();
    Page.strip.hidden = !shown;
    document.getElementById('keys').setAttribute('aria-pressed', shown ? 'true' : 'false');
    Page.fit();
  },

  // The screen's rows, a line each, into the text that assistive technology reads: the
  // program gives only the rows that changed, and the number of rows when that changed.
  page_row__deps: ['$Page'],
  page_row: function(i, text) {
    var row = Page.row(i);
    row.textContent = UTF8ToString(text);
    row.hidden = false;
  },

  page_rows__deps: ['$Page'],
  page_rows: function(count) {
    for (var i = count; i < Page.rows.length; i++) {
      if (!Page.rows[i].hidden) {
        Page.rows[i].textContent = '';
        Page.rows[i].hidden = true;
      }
    }
  },

  // What changed into the live region (the same words again made new, so that they are
  // said).
  page_say__deps: ['$Page'],
  page_say: function(text) {
    var said = UTF8ToString(text);
    if (Page.saidText === said) said += '\u00a0';
    Page.said.textContent = Page.saidText = said;
    Page.saidTexts.push(said);
  },

  page_sound__deps: ['$Page'],
  page_sound: function() {
    Page.sound = true;
  },

  page_audio_us__deps: ['$Page'],
  page_audio_us: function() {
    if (!Page.audio || Page.audio.state !== 'running') return -1;
    return Page.audio.currentTime * 1e6;
  },

  // Tone changes, count pairs of doubles at changes: hz (0 silent) and the audio time in
  // us (below 0: not placed, the audio has not started), and a byte each at steps: set
  // the frequency (0), ramp to it from the change before (1), or leave it to the ramp to
  // a later one (2). Changes come in the timeline's order, so a gain already at its level
  // is not set again.
  page_tones__deps: ['$Page'],
  page_tones: function(changes, steps, count) {
    var now = performance.now();
    var at = changes >> 3;
    for (var i = 0; i < 2 * count; i += 2) {
      var hz = HEAPF64[at + i], audioUs = HEAPF64[at + i + 1];
      var log = 3 * ((Page.toneFirst + Page.toneCount) % 4096);
      if (Page.toneCount === 4096) {
        Page.toneFirst = (Page.toneFirst + 1) % 4096;
      } else {
        Page.toneCount++;
      }
      Page.toneLog[log] = hz;
      Page.toneLog[log + 1] = now;
      Page.toneLog[log + 2] = audioUs;
      if (audioUs < 0) continue;
      var time = audioUs / 1e6;
      var step = HEAPU8[steps + i / 2];
      if (hz > 0 && step === 0) {
        Page.oscillator.frequency.setValueAtTime(hz, time);
      } else if (hz > 0 && step === 1) {
        Page.oscillator.frequency.linearRampToValueAtTime(hz, time);
      }
      var level = hz > 0 ? Page.toneLevel : 0;
      if (level !== Page.level) {
        Page.gain.gain.setValueAtTime(level, time);
        Page.level = level;
      }
    }
  },

  page_running__deps: ['$Page'],
  page_running: function() {
    Page.state = 'running';
    Page.line.textContent = Page.hint;
  },

  page_ended__deps: ['$Page'],
  page_ended: function(status, faulted) {
    Page.state = 'ended';
    Page.line.textContent = (faulted ? 'Daltrove stopped with error ' + status + '.'
                                     : 'Daltrove has ended.') +
                            ' Press a key or click the screen to start it again.';
  },
});

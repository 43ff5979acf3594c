// The page's side of the browser host: the canvas, sized and placed as the program says,
// the key and focus events handed to the program as they come, the waits that give the
// browser its event loop back, and the square wave of the speaker. What a key means, when
// to draw, how large the picture is and when a tone plays is decided in the program
// (WebHost.cpp); nothing here knows a key or a scale.
mergeInto(LibraryManager.library, {
  $Page: {
    canvas: null,
    context: null,
    picture: null,  // the program's picture at its own size, drawn onto the canvas
    pictureContext: null,
    line: null,
    hint: '',
    codeBuffer: 0,  // the key's code, handed to the program
    sleeper: null,  // the wait going on: its wakeUp and timer
    channel: null,  // for waits shorter than setTimeout's 4 ms
    wakes: 0,       // waits ended, for the test hook
    firstDrawMs: 0, // when the first picture and the last went onto the canvas
    lastDrawMs: 0,
    sound: false,   // the program plays sound: start the audio at the first gesture
    audio: null,
    gain: null,
    oscillator: null,
    tones: [],      // tone changes since the test hook last took them, the last 4096
    toneLevel: 0.15,
    shown: null,    // the byte offsets of the program's record of what it shows, by name
    space: null,    // the space last handed to the program for the picture

    init: function() {
      Page.canvas = document.getElementById('screen');
      Page.context = Page.canvas.getContext('2d', {alpha: false});
      Page.picture = document.createElement('canvas');
      Page.picture.width = Page.canvas.width;
      Page.picture.height = Page.canvas.height;
      Page.pictureContext = Page.picture.getContext('2d', {alpha: false});
      Page.line = document.getElementById('line');
      Page.hint = Page.line.textContent;
      Page.codeBuffer = _malloc(64);
      Page.channel = new MessageChannel();
      Page.channel.port1.onmessage = Page.tick;
      window.addEventListener('keydown', Page.keyDown, true);
      window.addEventListener('keyup', Page.keyUp, true);
      window.addEventListener('blur', function() { _PageBlur(); });
      window.addEventListener('resize', Page.fit);
      Page.canvas.addEventListener('mousedown', function(event) {
        Page.canvas.focus();
        Page.gesture();
        _PageClick();
        event.preventDefault();
      });
      Page.fit();
      Page.canvas.focus();
      window.daltrove = Page.hook();
    },

    // The space for the picture, the window less a margin and the line under it; the
    // program places the canvas in it (page_place).
    fit: function() {
      Page.space = {width: window.innerWidth - 16, height: window.innerHeight - 64,
                    ratio: window.devicePixelRatio || 1};
      _PageResize(Page.space.width, Page.space.height, Page.space.ratio);
    },

    // The picture onto the canvas, at the canvas's size, nearest pixel.
    present: function() {
      Page.context.imageSmoothingEnabled = false;
      Page.context.drawImage(Page.picture, 0, 0, Page.canvas.width, Page.canvas.height);
    },

    locks: function(event) {
      return [event.getModifierState('CapsLock') ? 1 : 0,
              event.getModifierState('NumLock') ? 1 : 0,
              event.getModifierState('ScrollLock') ? 1 : 0];
    },

    keyDown: function(event) {
      Page.gesture();
      stringToUTF8(event.code, Page.codeBuffer, 64);
      var text = Array.from(event.key);
      var locks = Page.locks(event);
      var composing = event.isComposing || event.key === 'Dead' || event.key === 'Process';
      if (_PageKeyDown(Page.codeBuffer, text.length === 1 ? text[0].codePointAt(0) : 0,
                       locks[0], locks[1], locks[2], event.getModifierState('AltGraph') ? 1 : 0,
                       composing ? 1 : 0, event.metaKey ? 1 : 0, event.repeat ? 1 : 0)) {
        event.preventDefault();
      }
    },

    keyUp: function(event) {
      stringToUTF8(event.code, Page.codeBuffer, 64);
      var locks = Page.locks(event);
      if (_PageKeyUp(Page.codeBuffer, locks[0], locks[1], locks[2], event.metaKey ? 1 : 0)) {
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

    // Waits: setTimeout while at least 4 ms remain, then messages, which are not clamped.
    tick: function() {
      var sleeper = Page.sleeper;
      if (!sleeper) return;
      var left = sleeper.deadline - performance.now();
      if (left <= 0) {
        Page.finish();
      } else if (left >= 4) {
        sleeper.timer = setTimeout(Page.tick, left - 1);
      } else {
        Page.channel.port2.postMessage(0);
      }
    },

    finish: function() {
      var sleeper = Page.sleeper;
      if (!sleeper) return;
      Page.sleeper = null;
      clearTimeout(sleeper.timer);
      Page.wakes++;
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
        tones: function() { return Page.tones.splice(0); },
        audioState: function() { return Page.audio ? Page.audio.state : 'none'; },
        space: function() { return Page.space; },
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
    state: 'starting',
  },

  page_start__deps: ['$Page', 'malloc'],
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

  // Called from the program: the wake-up comes after it has returned to the page.
  page_wake__deps: ['$Page'],
  page_wake: function() {
    queueMicrotask(Page.finish);
  },

  page_draw__deps: ['$Page'],
  page_draw: function(rgba, width, height) {
    if (Page.picture.width !== width || Page.picture.height !== height) {
      Page.picture.width = width;
      Page.picture.height = height;
    }
    var pixels = new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4);
    Page.pictureContext.putImageData(new ImageData(pixels, width, height), 0, 0);
    Page.present();
    Page.lastDrawMs = performance.now();
    if (Page.state === 'starting') {
      Page.state = 'running';
      Page.firstDrawMs = Page.lastDrawMs;
    }
  },

  // The canvas's own pixels, its size on the page in CSS pixels, and whether the browser
  // smooths it there or keeps every pixel sharp.
  page_place__deps: ['$Page'],
  page_place: function(canvasWidth, canvasHeight, cssWidth, cssHeight, smooth) {
    if (Page.canvas.width !== canvasWidth || Page.canvas.height !== canvasHeight) {
      Page.canvas.width = canvasWidth;
      Page.canvas.height = canvasHeight;
      Page.present();
    }
    Page.canvas.style.width = cssWidth + 'px';
    Page.canvas.style.height = cssHeight + 'px';
    Page.canvas.style.imageRendering = smooth ? 'auto' : 'pixelated';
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

  page_tone__deps: ['$Page'],
  page_tone: function(hz, atAudioUs) {
    if (Page.tones.length === 4096) Page.tones.shift();
    Page.tones.push({hz: hz, atMs: performance.now(), audioUs: atAudioUs});
    if (atAudioUs < 0) return;
    var at = atAudioUs / 1e6;
    if (hz > 0) Page.oscillator.frequency.setValueAtTime(hz, at);
    Page.gain.gain.setValueAtTime(hz > 0 ? Page.toneLevel : 0, at);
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

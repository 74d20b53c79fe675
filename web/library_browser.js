// The browser side of the platform interfaces (browser_platform.cpp): every call goes on to the
// object the page hands the module as `browser` (site/platform.mjs), with texts as JavaScript
// strings.
mergeInto(LibraryManager.library, {
    $browserText: function(pointer, length) {
        return UTF8ToString(pointer, length);
    },
    $browserAnswer__deps: ['$stringToNewUTF8'],
    $browserAnswer: function(text) {
        return text === null || text === undefined ? 0 : stringToNewUTF8(String(text));
    },

    web_ui_exists__deps: ['$browserText'],
    web_ui_exists: function(name, nameLength) {
        return Module.browser.ui.exists(browserText(name, nameLength)) ? 1 : 0;
    },
    web_ui_text__deps: ['$browserText', '$browserAnswer'],
    web_ui_text: function(name, nameLength) {
        return browserAnswer(Module.browser.ui.text(browserText(name, nameLength)));
    },
    web_ui_set_text__deps: ['$browserText'],
    web_ui_set_text: function(name, nameLength, text, textLength, stacked, stackedLength) {
        Module.browser.ui.setText(
            browserText(name, nameLength), browserText(text, textLength),
            stacked ? browserText(stacked, stackedLength) : null);
    },
    web_ui_set_color__deps: ['$browserText'],
    web_ui_set_color: function(name, nameLength, r, g, b, a) {
        Module.browser.ui.setColor(browserText(name, nameLength), r, g, b, a);
    },
    web_ui_set_outline__deps: ['$browserText'],
    web_ui_set_outline: function(name, nameLength, r, g, b, a) {
        Module.browser.ui.setOutline(browserText(name, nameLength), r, g, b, a);
    },
    web_ui_set_number_markup__deps: ['$browserText'],
    web_ui_set_number_markup: function(name, nameLength, markup, markupLength) {
        Module.browser.ui.setNumberMarkup(browserText(name, nameLength), browserText(markup, markupLength));
    },
    web_ui_set_picture__deps: ['$browserText'],
    web_ui_set_picture: function(name, nameLength, pixels, width, height) {
        // A copy: the module's memory may move once the call returns.
        const copy = HEAPU8.slice(pixels, pixels + Math.max(width, 0) * Math.max(height, 0));
        Module.browser.ui.setPicture(browserText(name, nameLength), copy, width, height);
    },
    web_ui_set_interactive__deps: ['$browserText'],
    web_ui_set_interactive: function(name, nameLength, interactive) {
        Module.browser.ui.setInteractive(browserText(name, nameLength), interactive !== 0);
    },
    web_ui_set_visible__deps: ['$browserText'],
    web_ui_set_visible: function(name, nameLength, visible) {
        Module.browser.ui.setVisible(browserText(name, nameLength), visible !== 0);
    },
    web_ui_activate_field__deps: ['$browserText'],
    web_ui_activate_field: function(name, nameLength) {
        Module.browser.ui.activateField(browserText(name, nameLength));
    },

    web_show_layout__deps: ['$browserText'],
    web_show_layout: function(name, nameLength, layout, layoutLength) {
        return Module.browser.showLayout(browserText(name, nameLength), JSON.parse(browserText(layout, layoutLength))) ?
            1 :
            0;
    },

    web_storage_read__deps: ['$browserText', '$browserAnswer'],
    web_storage_read: function(key, keyLength) {
        return browserAnswer(Module.browser.storage.read(browserText(key, keyLength)));
    },
    web_storage_write__deps: ['$browserText'],
    web_storage_write: function(key, keyLength, value, valueLength) {
        return Module.browser.storage.write(browserText(key, keyLength), browserText(value, valueLength)) ? 1 : 0;
    },
    web_storage_remove__deps: ['$browserText'],
    web_storage_remove: function(key, keyLength) {
        return Module.browser.storage.remove(browserText(key, keyLength)) ? 1 : 0;
    },

    web_escape_held: function() {
        return Module.browser.input.escapeHeld() ? 1 : 0;
    },
    web_button_held__deps: ['$browserText'],
    web_button_held: function(name, nameLength) {
        return Module.browser.input.buttonHeld(browserText(name, nameLength)) ? 1 : 0;
    },

    web_platform: function() {
        return Module.browser.system.platform();
    },
    web_open_url__deps: ['$browserText'],
    web_open_url: function(address, addressLength) {
        Module.browser.system.openUrl(browserText(address, addressLength));
    },
    web_offer_file__deps: ['$browserText'],
    web_offer_file: function(name, nameLength, type, typeLength, bytes, size) {
        // A copy: the module's memory may move once the call returns.
        const copy = HEAPU8.slice(bytes, bytes + size);
        return Module.browser.system.offerFile(browserText(name, nameLength), browserText(type, typeLength), copy);
    },
    web_quit: function() {
        Module.browser.system.quit();
    },
    web_load_colour_grids__deps: ['$browserText'],
    web_load_colour_grids: function(screen, screenLength, operation, operationLength, argument, argumentLength) {
        Module.browser.system.loadColourGrids(
            browserText(screen, screenLength), browserText(operation, operationLength),
            browserText(argument, argumentLength));
    },
    web_search_start__deps: ['$browserText'],
    web_search_start: function(request, requestLength) {
        Module.browser.search.start(browserText(request, requestLength));
    },
    web_search_poll__deps: ['$browserAnswer'],
    web_search_poll: function() {
        return browserAnswer(Module.browser.search.poll());
    },
    web_search_end: function() {
        return Module.browser.search.end() ? 1 : 0;
    },
    web_picture_start__deps: ['$browserText'],
    web_picture_start: function(name, nameLength) {
        Module.browser.pictures.start(browserText(name, nameLength));
    },
    // The next thing the read tells, into three i32 fields: 1 progress (stage, done, total);
    // 2 the result's bytes and 3 a failure's sentence, each in memory of the module's (malloc),
    // which it frees (pointer, length); 0 nothing new.
    web_picture_next__deps: ['malloc'],
    web_picture_next: function(fields) {
        const told = Module.browser.pictures.next();
        if (!told) return 0;
        const at = fields >> 2;
        if (told.kind === 'progress') {
            HEAP32[at] = told.stage;
            HEAP32[at + 1] = told.done;
            HEAP32[at + 2] = told.total;
            return 1;
        }
        const bytes = told.kind === 'result' ? told.bytes : new TextEncoder().encode(told.message);
        const pointer = _malloc(Math.max(1, bytes.length));
        HEAPU8.set(bytes, pointer);
        HEAP32[at] = pointer;
        HEAP32[at + 1] = bytes.length;
        return told.kind === 'result' ? 2 : 3;
    },
    web_picture_end: function() {
        Module.browser.pictures.end();
    },
    web_report__deps: ['$browserText'],
    web_report: function(line, lineLength) {
        Module.browser.report(browserText(line, lineLength));
    },
});

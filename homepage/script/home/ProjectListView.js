// The grid of the home page's project tiles: as many columns of fixed-size
// tiles as the width holds, left to right, then top to bottom. The tile size
// matches the style sheet's rule for ProjectOverview.
(function () {
    var tileWidth = 240;
    var tileHeight = 150;
    var gap = 24;
    var margin = 30;
    var columns = 1;
    var placed = 0;

    return {
        reset: function (width) {
            var usable = width - 2 * margin + gap;
            columns = Math.max(1, Math.floor(usable / (tileWidth + gap)));
            placed = 0;
        },
        calcNextPos: function () {
            var column = placed % columns;
            var row = Math.floor(placed / columns);
            placed += 1;
            return { x: margin + column * (tileWidth + gap), y: margin + row * (tileHeight + gap) };
        },
        suitableHeight: function (exact) {
            var rows = Math.ceil(placed / columns);
            return 2 * margin + rows * tileHeight + Math.max(0, rows - 1) * gap;
        }
    };
})();

// Layout values of the home page.
var searchBoxSpacing = 16;
var scollAreaStyle = "QScrollArea#scollArea { border: none; background: transparent; }";

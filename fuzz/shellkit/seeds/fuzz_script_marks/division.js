// Division and regular expressions side by side, with style sheets in strings.
var a = 4, b = a++ / 2, c = a-- / b;
var q = [6], d = q[0] / 2 / 1, e = (d) / 3;
var o = {valueOf: function () { return 6; }} / 2;
var f = function (x) { return x; } / 2;
if (a) {}
/'{/.test("'{") && (a = 1);
if (true) /"{/.test('"{') && (b = 2);
function style(w) {
    switch (w / 2) {
    case 1: return "QLabel{color:#333;}QFrame{border:0}";
    default: return /[/{]'/.source + ';{' + "}{x";
    }
}
var n = 1; n
++/'/.lastIndex;
do { n-- } while (n > 0)
({ get w() { return style(4) / 1; } })

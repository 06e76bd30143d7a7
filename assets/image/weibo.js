// The two blocks of a row end at the same height, so the separator line under
// the row runs straight.
LanshanWeibo.ready(function () {
  var rows = document.querySelectorAll(".layout_col3");
  for (var i = 0; i < rows.length; i++) {
    var left = rows[i].querySelector(".col_left .list");
    var middle = rows[i].querySelector(".col_middle .list");
    if (!left || !middle) continue;
    var height = Math.max(left.offsetHeight, middle.offsetHeight);
    left.style.minHeight = height + "px";
    middle.style.minHeight = height + "px";
  }
});

// Marks each list item so the stylesheet can tell microblog items apart.
LanshanWeibo.ready(function () {
  var items = LanshanWeibo.items();
  for (var i = 0; i < items.length; i++) items[i].className += " weibo-item";
});

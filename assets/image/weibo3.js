// Pictures inside a microblog text show as thumbnails; the ones that open
// full size when clicked keep their own click handler.
LanshanWeibo.ready(function () {
  var images = document.querySelectorAll(".list ul li img");
  for (var i = 0; i < images.length; i++) {
    var image = images[i];
    if (image.getAttribute("src") === "new2.gif") continue;
    image.className += " weibo-thumb";
  }
});

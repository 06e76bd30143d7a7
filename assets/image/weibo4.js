// A picture that fails to load is hidden instead of leaving a broken frame.
LanshanWeibo.ready(function () {
  var images = document.querySelectorAll(".list ul li img");
  for (var i = 0; i < images.length; i++) {
    images[i].addEventListener("error", function () {
      this.style.display = "none";
    });
  }
});

// Microblog pages: a small namespace the later scripts share. No network access.
var LanshanWeibo = {
  // Runs fn once the page is parsed.
  ready: function (fn) {
    if (document.readyState !== "loading") fn();
    else document.addEventListener("DOMContentLoaded", fn);
  },
  // Every list item of the microblog blocks.
  items: function () {
    return document.querySelectorAll(".list ul li");
  }
};

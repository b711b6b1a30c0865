.pragma library
// The About window's colours: the same dark palette as the player and
// Information movies.
var background = "#16191e";
var backgroundLow = "#111318";
var captionActive = "#262c35";
var captionInactive = "#1c2026";
var captionLine = "#3a91f5";
var text = "#e7eaef";
var textDim = "#8b95a4";
var textFaint = "#5d6673";
var rule = "#2c323c";
var accent = "#3a91f5";
var accentHover = "#6cb0ff";
var fontFamily = "DejaVu Sans";

.pragma library
// Colours shared by the Information window's pieces; the same palette as the
// player and About movies.
var background = "#16191e";
var panel = "#1d2128";
var captionActive = "#262c35";
var captionInactive = "#1c2026";
var captionLine = "#3a91f5";
var text = "#e7eaef";
var textDim = "#8b95a4";
var heading = "#5aa7ff";
var rule = "#2c323c";
var accent = "#3a91f5";
var hover = "#313843";
var pressed = "#3a4350";
var fontFamily = "DejaVu Sans";

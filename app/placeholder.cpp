void bencaoAppPlaceholder() {}

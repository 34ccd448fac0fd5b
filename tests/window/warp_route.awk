# Reads a map file (style, view row, view column, rows, columns, then the cells row by row) and
# prints the shortest walk, as xdotool key names, from the hero's start cell to the nearest warp
# cell (codes 200, 201, 300, 301, 400, 401), over cells that can be entered (codes 1 to 999).
# The hero stands on the cell (view column + 10, view row + 6). Prints nothing when there is none.
BEGIN { RS = "[ ,\r\n\t]+" }
NF == 0 { next }
{ field[count++] = $1 + 0 }
END {
  viewY = field[1]; viewX = field[2]; rows = field[3]; cols = field[4]
  for (k = 0; k < rows * cols; ++k) code[(k % cols) + 1, int(k / cols) + 1] = field[5 + k]
  split("200 201 300 301 400 401", list, " ")
  for (i in list) warp[list[i]] = 1
  split("Up Down Left Right", name, " ")
  split("0 0 -1 1", dx, " "); split("-1 1 0 0", dy, " ")

  sx = viewX + 10; sy = viewY + 6
  queue[0] = sx SUBSEP sy; seen[sx, sy] = 1; head = 0; tail = 1
  while (head < tail) {
    split(queue[head++], at, SUBSEP); x = at[1]; y = at[2]
    if ((x, y) in code && code[x, y] in warp && !(x == sx && y == sy)) { found = 1; break }
    for (d = 1; d <= 4; ++d) {
      nx = x + dx[d]; ny = y + dy[d]
      if ((nx, ny) in seen || !((nx, ny) in code)) continue
      c = code[nx, ny]
      if (c < 1 || c > 999) continue
      seen[nx, ny] = 1; from[nx, ny] = x SUBSEP y; move[nx, ny] = name[d]
      queue[tail++] = nx SUBSEP ny
    }
  }
  if (!found) exit 0
  path = ""
  while (!(x == sx && y == sy)) {
    path = move[x, y] (path == "" ? "" : " " path)
    split(from[x, y], at, SUBSEP); x = at[1]; y = at[2]
  }
  print path
}

# Turns its node about the up axis by frame time x 1 radian per second, as the game's Turner does.
extends Spatial

func _process(delta):
	rotate_y(delta)
